// The page's side of the calls the module makes (page_calls.h). Each
// module instance is made with a `page` object that does the drawing and
// the talking; see page.js.
mergeInto(LibraryManager.library, {
  cellview_page_show: function (rgba, width, height, left, top, right, bottom, frame) {
    Module['page'].show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, left, top, right,
                        bottom, frame);
  },
  cellview_page_wait_for_paint: function () {
    // A retired instance is left asleep for good.
    return Asyncify.handleSleep(function (wakeUp) {
      requestAnimationFrame(function () {
        if (!Module['page'].retired) wakeUp();
      });
    });
  },
  cellview_page_hold: function () {
    return Asyncify.handleSleep(function () {});
  },
  cellview_page_say: function (message) {
    Module['page'].say(UTF8ToString(message));
  },
  cellview_page_ended: function (exitCode) {
    Module['page'].ended(exitCode);
  },
});
