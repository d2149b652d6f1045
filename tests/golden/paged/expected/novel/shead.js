document.write('<STYLE TYPE="text/css">')
if(navigator.appVersion.indexOf("Win") != -1){
	if(navigator.userAgent.indexOf("Ope") != -1){
		document.write('<!--.tx16{font-size:16px;line-height:15px;}//-->')
	}else
	if(navigator.appName.charAt(0)=="M"){
		if(navigator.appVersion.charAt(0)>=4){
			document.write('<!--.tx16{font-size:16px;line-height:15px;font-family:"‚l‚r –¾’©"}//-->')
		}else{
			document.write('<!--TT {font-size:16px;line-height:98%;font-family:"‚l‚r –¾’©"}//-->')
		}
	}else
	if(navigator.appName.charAt(0)=="N"){
		if(navigator.appVersion.charAt(0)>="4"){
			document.write('<!--.tx16{font-size:16px;line-height:15px}//-->')
		}else{
			document.write('<!--TT {font-size:16px;line-height:98%}//-->')
		}
	}
}
if(navigator.appVersion.indexOf("Mac") != -1){
	if(navigator.appName.charAt(0)=="M"
	 &&navigator.appVersion.charAt(0)==4
	 &&navigator.appVersion.indexOf("MSIE 5.") != -1){
		document.write('<!--TT {font-size:14px;line-height:90%}//-->')
	}else
	if(navigator.appName.charAt(0)=="N" &&
	   navigator.appVersion.charAt(0) >= 5){
		document.write('<!--TT {font-size:14px;line-height:90%}//-->')
	}
}
document.write("</STYLE>")
