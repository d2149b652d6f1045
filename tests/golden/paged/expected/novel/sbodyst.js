if(navigator.appVersion.indexOf("Win") != -1 ){
	if(navigator.userAgent.indexOf("Ope") != -1){
		document.write('<div class="tx16"><font face = "‚l‚r –¾’©"><center><pre><tt>')
	}else
	if((navigator.appName.charAt(0)=="M")
	 &&(navigator.appVersion.charAt(0)>="4")){
		document.write('<center><pre><tt><div class="tx16">')
	}else
	if((navigator.appName.charAt(0)=="N")
	 &&(navigator.appVersion.charAt(0)>="4")){
		if((navigator.appVersion.charAt(0)==5)
		 &&(navigator.userAgent.indexOf("Net") == -1)){
			document.write('<div class="tx16"><center><pre><tt>')
		}else{
			document.write('<div class="tx16"><font face = "‚l‚r –¾’©"><center><pre><tt>')
		}
	}else
	{
		document.write('<font face = "‚l‚r –¾’©"><center><pre><tt>')
	}
}else{
	document.write("<center><pre><tt>")
}
