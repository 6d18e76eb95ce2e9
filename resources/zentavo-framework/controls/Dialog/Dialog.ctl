<ons-dialog id="$name" cancelable>
  <div class="dialog-body">
    <p>Dialog text.</p>
    <ons-button modifier="quiet" data-close>Close</ons-button>
  </div>
</ons-dialog>