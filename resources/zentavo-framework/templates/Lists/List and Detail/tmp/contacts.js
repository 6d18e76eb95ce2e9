function contacts_fill(list) {
  var people = [
    { name: "Ada Lovelace", phone: "+44 20 0000 0001" },
    { name: "Alan Turing", phone: "+44 20 0000 0002" },
    { name: "Grace Hopper", phone: "+1 202 000 0003" }
  ];
  list.querySelectorAll("ons-list-item").forEach(function (item) {
    item.remove();
  });
  people.forEach(function (person) {
    var item = ons.createElement("<ons-list-item tappable modifier=\"chevron\"><div class=\"left\"><img class=\"list-item__thumbnail\" src=\"assets/avatar.svg\" alt=\"\"></div><div class=\"center\"></div></ons-list-item>");
    item.querySelector(".center").textContent = person.name;
    item.addEventListener("click", function () {
      document.getElementById("appNavigator").pushPage("contact", { data: person });
    });
    list.appendChild(item);
  });
}
document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_contacts") {
    return;
  }
  var page = event.target;
  var list = document.getElementById("contacts_list");
  contacts_fill(list);
  document.getElementById("contacts_hook").onAction = function (done) {
    setTimeout(function () {
      contacts_fill(list);
      done();
    }, 800);
  };
});