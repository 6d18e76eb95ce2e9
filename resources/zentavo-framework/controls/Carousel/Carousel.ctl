<ons-carousel id="$name" swipeable overscrollable auto-scroll auto-refresh>
  <ons-carousel-item class="slide-a">Slide 1</ons-carousel-item>
  <ons-carousel-item class="slide-b">Slide 2</ons-carousel-item>
  <ons-carousel-item class="slide-c">Slide 3</ons-carousel-item>
</ons-carousel>