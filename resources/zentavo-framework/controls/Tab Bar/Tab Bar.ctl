<ons-tabbar id="$name" position="$position" swipeable>
  <ons-tab page="$name-first" label="First" icon="md-home" active></ons-tab>
  <ons-tab page="$name-second" label="Second" icon="md-settings"></ons-tab>
</ons-tabbar>
<template id="$name-first">
  <ons-page id="pg_$name_first">
    <div class="view-body">First tab of $name.</div>
  </ons-page>
</template>
<template id="$name-second">
  <ons-page id="pg_$name_second">
    <div class="view-body">Second tab of $name.</div>
  </ons-page>
</template>