<ons-popover id="$name" direction="$direction" cancelable>
  <div class="popover-text">Popover text</div>
</ons-popover>