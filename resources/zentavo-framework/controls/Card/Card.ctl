<ons-card id="$name">
  <div class="title">Card title</div>
  <div class="content">Some text about this card.</div>
</ons-card>