<ons-select id="$name" modifier="$modifier">
  <option value="1">First</option>
  <option value="2">Second</option>
  <option value="3">Third</option>
</ons-select>