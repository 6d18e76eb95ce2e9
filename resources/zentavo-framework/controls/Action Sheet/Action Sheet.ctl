<ons-action-sheet id="$name" title="Choose" cancelable>
  <ons-action-sheet-button data-action="share" icon="md-share">Share</ons-action-sheet-button>
  <ons-action-sheet-button data-action="edit" icon="md-edit">Edit</ons-action-sheet-button>
  <ons-action-sheet-button data-action="delete" icon="md-delete" modifier="destructive">Delete</ons-action-sheet-button>
  <ons-action-sheet-button data-action="cancel">Cancel</ons-action-sheet-button>
</ons-action-sheet>