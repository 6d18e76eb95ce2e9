<ons-row id="$name">
  <ons-col width="$width">First column</ons-col>
  <ons-col>Second column</ons-col>
</ons-row>