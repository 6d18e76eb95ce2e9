<ons-segment id="$name" active-index="0">
  <button>One</button>
  <button>Two</button>
  <button>Three</button>
</ons-segment>