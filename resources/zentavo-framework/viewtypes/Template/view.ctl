<ons-page id="pg_$name">
  <ons-toolbar>
    <div class="left"><ons-back-button>Back</ons-back-button></div>
    <div class="center">$name</div>
  </ons-toolbar>
  <div class="view-body">
    <p>This view opens on top of another one.</p>
  </div>
</ons-page>