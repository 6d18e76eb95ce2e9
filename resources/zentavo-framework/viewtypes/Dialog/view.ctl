<ons-dialog id="dlg_$name" cancelable>
  <div class="dialog-body">
    <h3>$name</h3>
    <p>A line of text.</p>
    <ons-button modifier="quiet" data-close>Close</ons-button>
  </div>
</ons-dialog>