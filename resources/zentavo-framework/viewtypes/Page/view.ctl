<ons-page id="pg_$name">
  <ons-toolbar>
    <div class="center">$name</div>
  </ons-toolbar>
  <div class="view-body">
    <p>Drag controls from the toolbox to build this view.</p>
  </div>
</ons-page>