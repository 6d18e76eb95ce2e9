<div id="$name" class="checkbox-row">
  <ons-checkbox input-id="$name_input"></ons-checkbox>
  <label for="$name_input">Check me</label>
</div>