<div id="$name" class="camera-button">
  <ons-button modifier="$modifier"><ons-icon icon="md-camera"></ons-icon> Take picture</ons-button>
  <input id="$name_file" type="file" accept="image/*" capture="environment" hidden>
  <img id="$name_preview" alt="Picture taken">
</div>