document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_home") {
    return;
  }
  var page = event.target;
  $(page).on("click", "#home_btnAbout", function () {
    document.getElementById("appNavigator").pushPage("about");
  });
});