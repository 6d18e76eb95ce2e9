<div id="$name" class="chart-box">
  <canvas data-chart-type="$data-chart-type"></canvas>
</div>