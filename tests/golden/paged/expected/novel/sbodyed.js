if(navigator.appVersion.indexOf("Win") != -1 ){
	if(navigator.userAgent.indexOf("Ope") != -1){
		document.write("</tt></pre></center></font></div>")
	}else
	if((navigator.appName.charAt(0)=="M")
	 &&(navigator.appVersion.charAt(0)>=4)){
		document.write("</div></tt></pre></center>")
	}else
	if((navigator.appName.charAt(0)=="N")
	 &&(navigator.appVersion.charAt(0)>="4")){
		if((navigator.appVersion.charAt(0)==5)
		 &&(navigator.userAgent.indexOf("Net") == -1)){
			document.write("</tt></pre></center></div>")
		}else{
			document.write("</tt></pre></center></font></div>")
		}
	}else
	{
		document.write("</tt></pre></center></font>")
	}
}else{
	document.write("</tt></pre></center>")
}
