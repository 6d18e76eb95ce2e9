function login_check(email, password) {
  if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) {
    return "Please enter a valid e-mail address.";
  }
  if (password.length < 6) {
    return "The password needs at least six characters.";
  }
  return "";
}
document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_login") {
    return;
  }
  var page = event.target;
  $(page).on("click", "#login_submit", function () {
    var email = document.getElementById("login_email").value;
    var problem = login_check(email, document.getElementById("login_password").value);
    if (problem) {
      document.getElementById("loginerror_text").textContent = problem;
      document.getElementById("dlg_loginerror").show();
      return;
    }
    // A real app calls its back end here and goes on when it answers.
    document.getElementById("appNavigator").pushPage("welcome", { data: { email: email } });
  });
});