// The camera uses cordova-plugin-camera in an app and the file input in a browser.
// The position uses cordova-plugin-geolocation in an app and the browser otherwise.
document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_device") {
    return;
  }
  var page = event.target;
  $(page).on("click", "#device_camera", function () {
    if (navigator.camera) {
      navigator.camera.getPicture(function (data) {
        document.getElementById("device_preview").src = "data:image/jpeg;base64," + data;
      }, function (message) {
        console.log("camera: " + message);
      }, { quality: 50, destinationType: 0 });
    } else {
      document.getElementById("device_file").click();
    }
  });
  $(page).on("change", "#device_file", function () {
    if (this.files && this.files[0]) {
      document.getElementById("device_preview").src = URL.createObjectURL(this.files[0]);
    }
  });
  $(page).on("click", "#device_locate", function () {
    var out = document.getElementById("device_position");
    if (!navigator.geolocation) {
      out.textContent = "No location available";
      return;
    }
    navigator.geolocation.getCurrentPosition(function (p) {
      out.textContent = p.coords.latitude.toFixed(5) + ", " + p.coords.longitude.toFixed(5);
    }, function (error) {
      out.textContent = error.message;
    }, { timeout: 10000 });
  });
});