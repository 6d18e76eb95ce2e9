function settings_load() {
  try {
    return JSON.parse(localStorage.getItem("settings.v1")) || {};
  } catch (e) {
    return {};
  }
}
function settings_save() {
  localStorage.setItem("settings.v1", JSON.stringify({
    notify: document.getElementById("settings_notify").checked,
    dark: document.getElementById("settings_dark").checked,
    language: document.getElementById("settings_language").value,
    size: document.getElementById("settings_size").value
  }));
}
document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_settings") {
    return;
  }
  var page = event.target;
  var saved = settings_load();
  document.getElementById("settings_notify").checked = !!saved.notify;
  document.getElementById("settings_dark").checked = !!saved.dark;
  if (saved.language) {
    document.getElementById("settings_language").value = saved.language;
  }
  if (saved.size) {
    document.getElementById("settings_size").value = saved.size;
  }
  $(page).on("change input", "ons-switch, ons-select, ons-range", settings_save);
});