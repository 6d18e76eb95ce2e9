document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_contact") {
    return;
  }
  var page = event.target;
  var data = page.data || {};
  document.getElementById("contact_name").textContent = data.name || "";
  document.getElementById("contact_phone").textContent = data.phone || "";
});