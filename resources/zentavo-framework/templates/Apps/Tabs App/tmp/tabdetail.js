document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_tabdetail") {
    return;
  }
  var page = event.target;
  var data = page.data || {};
  document.getElementById("tabdetail_text").textContent = "Opened from " + (data.from || "nowhere");
});