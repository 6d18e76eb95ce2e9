function dashboard_data(month) {
  if (month) {
    return { labels: ["W1", "W2", "W3", "W4"], visits: [420, 380, 510, 460], sales: [31, 28, 40, 36] };
  }
  return { labels: ["Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"], visits: [60, 72, 55, 80, 91, 40, 33], sales: [4, 6, 3, 7, 9, 2, 1] };
}
document.addEventListener("init", function (event) {
  if (event.target.id !== "pg_dashboard") {
    return;
  }
  var page = event.target;
  if (typeof Chart === "undefined") {
    return;
  }
  var data = dashboard_data(false);
  var bar = new Chart(document.getElementById("dashboard_bar"), {
    type: "bar",
    data: { labels: data.labels, datasets: [{ label: "Visits", data: data.visits }] },
    options: { maintainAspectRatio: false }
  });
  var line = new Chart(document.getElementById("dashboard_line"), {
    type: "line",
    data: { labels: data.labels, datasets: [{ label: "Sales", data: data.sales }] },
    options: { maintainAspectRatio: false }
  });
  document.getElementById("dashboard_period").addEventListener("postchange", function (e) {
    var next = dashboard_data(e.index === 1);
    bar.data.labels = next.labels;
    bar.data.datasets[0].data = next.visits;
    line.data.labels = next.labels;
    line.data.datasets[0].data = next.sales;
    bar.update();
    line.update();
  });
});