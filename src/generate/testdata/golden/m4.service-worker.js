/* Invoke an application update on all clients upon next load/reload by increasing/changing the cacheName below. */
var cacheName = '2.1.0';

/* The app's own files, listed by the studio when it generates the app. All of them are cached, so that the installed app reloads offline. */
var appShell = '.\nindex.html\nassets/app-scripts.js\nassets/app-styles.css\napp.ico\nimg/icon-1024.png\nimg/icon-167.png\nimg/icon-40.png\nimg/icon-40@2x.png\nimg/icon-50.png\nimg/icon-50@2x.png\nimg/icon-60.png\nimg/icon-60@2x.png\nimg/icon-60@3x.png\nimg/icon-72.png\nimg/icon-72@2x.png\nimg/icon-76.png\nimg/icon-76@2x.png\nimg/icon-small.png\nimg/icon-small@2x.png\nimg/icon-small@3x.png\nimg/icon.png\nimg/icon@2x.png\nimg/slogo-128.png\nimg/slogo-144.png\nimg/slogo-16.png\nimg/slogo-192.png\nimg/slogo-256.png\nimg/slogo-32.png\nimg/slogo-36.png\nimg/slogo-48.png\nimg/slogo-512.png\nimg/slogo-64.png\nimg/slogo-96.png\nimg/slogo.png'.split('\n').filter(f => f && f.indexOf('<!--') !== 0);
/* Files cached one by one, so that one that cannot be reached does not stop the installation: the project's assets, the outside files its libraries load and the mobile UI kit. */
var extraFiles = 'assets/logo.png\nassets/data.bin\nassets/notes.txt\nhttps://cdn.example.org/lib/a.js\nhttps://cdn.example.org/lib/a.css'.split('\n').filter(f => f && f.indexOf('<!--') !== 0).concat([
  'https://cdn.jsdelivr.net/npm/onsenui/css/onsenui.min.css',
  'https://cdn.jsdelivr.net/npm/onsenui/css/onsen-css-components.min.css',
  'https://cdn.jsdelivr.net/npm/onsenui/js/onsenui.min.js',
  'https://cdn.jsdelivr.net/npm/jquery/dist/jquery.min.js'
]);

/* 1. Save the files to the user's device
   The "install" event is called when the ServiceWorker starts up.
   All ServiceWorker code must be inside events. */

self.addEventListener('install', function(e) {
  console.log('install');
  e.waitUntil(
    caches.open(cacheName).then(cache => {
      return cache.addAll(appShell.length ? appShell : ['.', 'index.html']).then(() =>
        Promise.all(extraFiles.map(url => cache.add(url).catch(() => console.log('Not cached: ' + url)))));
    })
  );
});

/* 2. Remove the caches of earlier versions */
self.addEventListener('activate', function(e) {
  e.waitUntil(
    caches.keys().then(keys => Promise.all(keys.filter(key => key !== cacheName).map(key => caches.delete(key))))
  );
});

/* 3. Intercept requests and return the cached version instead for faster loading */
self.addEventListener('fetch', function(e) {
  e.respondWith(
    /* check if this file exists in the cache (a query such as ?platform=android aside) */
    caches.match(e.request, {ignoreSearch: true})
      /* Return the cached file, or else try to get it from the server */
      .then(response => response || fetch(e.request))
  );
});
