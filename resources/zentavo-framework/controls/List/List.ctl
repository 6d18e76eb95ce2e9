<ons-list id="$name" modifier="$modifier">
  <ons-list-header>Items</ons-list-header>
  <ons-list-item tappable>First item</ons-list-item>
  <ons-list-item tappable>Second item</ons-list-item>
  <ons-list-item tappable>Third item</ons-list-item>
</ons-list>