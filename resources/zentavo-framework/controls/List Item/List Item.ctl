<ons-list-item id="$name" modifier="$modifier" tappable>
  <div class="left"><ons-icon icon="md-star" class="list-item__icon"></ons-icon></div>
  <div class="center">
    <span class="list-item__title">Title</span>
    <span class="list-item__subtitle">Subtitle</span>
  </div>
</ons-list-item>