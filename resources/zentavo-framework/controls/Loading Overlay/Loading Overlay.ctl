<ons-modal id="$name" animation="fade">
  <div class="loading-text">
    <ons-progress-circular indeterminate></ons-progress-circular>
    <p>Loading...</p>
  </div>
</ons-modal>