// The page's side of the calls the module makes (page_calls.h). Each
// module instance is made with a `page` object that does the drawing and
// the talking; see page.js.
mergeInto(LibraryManager.library, {
  cellview_page_show: function (rgba, width, height, start, left, top, right, bottom, frame) {
    Module['page'].show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, start, left, top,
                        right, bottom, frame);
  },
  cellview_page_wait_for_paint: function () {
    // A retired instance is left asleep for good. The next paint wakes
    // the run, or a short time-out where the browser holds its paints back
    // for a while (a busy machine), whichever comes first.
    return Asyncify.handleSleep(function (wakeUp) {
      let woken = false;
      const wake = function () {
        if (woken || Module['page'].retired) return;
        woken = true;
        wakeUp();
      };
      requestAnimationFrame(wake);
      setTimeout(wake, 50);
    });
  },
  cellview_page_hold: function () {
    return Asyncify.handleSleep(function () {});
  },
  cellview_page_say: function (message) {
    Module['page'].say(UTF8ToString(message));
  },
  cellview_page_caption: function (caption) {
    Module['page'].caption(UTF8ToString(caption));
  },
  cellview_page_ended: function (exitCode) {
    Module['page'].ended(exitCode);
  },
});
