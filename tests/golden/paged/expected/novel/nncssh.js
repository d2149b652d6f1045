document.write('<style type="text/css"><!--')
	if(navigator.userAgent.indexOf("Ope") != -1){
		document.write(".tl0 {position:absolute; z-index:1}")
		document.write(".tl1 {position:relative; left:6; top:0; z-index:0}")
		document.write(".tx16{FONT-SIZE:16px; LINE-HEIGHT:15px}")
		document.write(".rub6{FONT-SIZE: 8px; LINE-HEIGHT: 5px}")
	}else
	if(navigator.appName.charAt(0)=="N"){
		if(navigator.appVersion.charAt(0)=="4"){
			document.write(".tl0 {}")
			document.write(".tl1 {}")
			document.write(".tx16{FONT-SIZE:16px; LINE-HEIGHT:15px}")
			document.write(".rub6{FONT-SIZE: 8px; LINE-HEIGHT: 5px}")
		}else
		if((navigator.appVersion.charAt(0)=="5")
		  &&(navigator.userAgent.indexOf("Net") != -1)){
			document.write(".tl0 {position:absolute; z-index:1;}")
			document.write(".tl1 {position:absolute; z-index:0;}")
			document.write(".tx16{FONT-SIZE:16px; LINE-HEIGHT:15px}")
			document.write(".rub6{FONT-SIZE: 8px; LINE-HEIGHT: 5px}")
		}else
		if((navigator.appVersion.charAt(0)=="5")
		  &&(navigator.userAgent.indexOf("Net") == -1)){
			document.write(".tl0 {margin:auto; position:absolute; z-index:1;}")
			document.write(".tl1 {margin:auto; position:absolute; z-index:0;}")
			document.write(".tx16{FONT-SIZE:16px; LINE-HEIGHT:15px}")
			document.write(".rub6{FONT-SIZE: 8px; LINE-HEIGHT: 5px}")
		}
	}
document.write('//--></style>')
