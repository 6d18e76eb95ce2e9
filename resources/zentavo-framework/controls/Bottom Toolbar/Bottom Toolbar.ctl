<ons-bottom-toolbar id="$name">
  <div class="center">Bottom toolbar</div>
</ons-bottom-toolbar>