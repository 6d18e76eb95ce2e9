document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_welcome") {
    return;
  }
  var page = event.target;
  var data = page.data || {};
  document.getElementById("welcome_text").textContent = "Welcome, " + (data.email || "guest") + ".";
});