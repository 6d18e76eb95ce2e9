document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_about") {
    return;
  }
  var page = event.target;
  console.log("about shown");
});