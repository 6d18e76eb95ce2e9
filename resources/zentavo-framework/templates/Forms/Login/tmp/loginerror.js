$(document).on("click", "#dlg_loginerror [data-close]", function () {
  document.getElementById("dlg_loginerror").hide();
});