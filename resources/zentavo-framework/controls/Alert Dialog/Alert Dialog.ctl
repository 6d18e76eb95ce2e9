<ons-alert-dialog id="$name" modifier="rowfooter">
  <div class="alert-dialog-title">Question</div>
  <div class="alert-dialog-content">Do you want to go on?</div>
  <div class="alert-dialog-footer">
    <ons-alert-dialog-button data-answer="no">No</ons-alert-dialog-button>
    <ons-alert-dialog-button data-answer="yes">Yes</ons-alert-dialog-button>
  </div>
</ons-alert-dialog>