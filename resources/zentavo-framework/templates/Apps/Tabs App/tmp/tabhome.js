document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_tabhome_home") {
    return;
  }
  $(event.target).on("click", "#tabhome_item", function () {
    document.getElementById("appNavigator").pushPage("tabdetail", { data: { from: "Home" } });
  });
});