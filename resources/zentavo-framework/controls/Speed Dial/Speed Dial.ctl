<ons-speed-dial id="$name" position="bottom right" direction="$direction">
  <ons-fab><ons-icon icon="md-share"></ons-icon></ons-fab>
  <ons-speed-dial-item data-action="share"><ons-icon icon="md-share"></ons-icon></ons-speed-dial-item>
  <ons-speed-dial-item data-action="edit"><ons-icon icon="md-edit"></ons-icon></ons-speed-dial-item>
  <ons-speed-dial-item data-action="delete"><ons-icon icon="md-delete"></ons-icon></ons-speed-dial-item>
</ons-speed-dial>