<div id="$name" class="radio-group">
  <ons-radio name="$name" input-id="$name_a" value="a" checked></ons-radio>
  <label for="$name_a">Choice A</label>
  <ons-radio name="$name" input-id="$name_b" value="b"></ons-radio>
  <label for="$name_b">Choice B</label>
</div>