<ons-page id="pg_$name">
  <ons-tabbar id="tabs_$name" position="auto" swipeable>
    <ons-tab page="$name-first" label="First" icon="md-home" active></ons-tab>
    <ons-tab page="$name-second" label="Second" icon="md-settings"></ons-tab>
  </ons-tabbar>
  <template id="$name-first">
    <ons-page id="pg_$name_first">
      <ons-toolbar>
        <div class="center">First</div>
      </ons-toolbar>
      <div class="view-body">
        <p>The first tab of $name.</p>
      </div>
    </ons-page>
  </template>
  <template id="$name-second">
    <ons-page id="pg_$name_second">
      <ons-toolbar>
        <div class="center">Second</div>
      </ons-toolbar>
      <div class="view-body">
        <p>The second tab of $name.</p>
      </div>
    </ons-page>
  </template>
</ons-page>