if(navigator.appName.charAt(0)=="M"){
	if(navigator.appVersion.indexOf("Mac") == -1 ||
	   navigator.appVersion.charAt(0) != 4){
		document.write("<basefont size=4>")
	}
}
