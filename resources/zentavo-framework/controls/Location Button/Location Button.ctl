<div id="$name" class="location-button">
  <ons-button>Where am I?</ons-button>
  <p id="$name_result"></p>
</div>