#pragma once
// Detail codes of the "MOB_999" error ("Unexpected error") that ends a payment the library could not
// show: the error callback receives it once, and the next `process` call works. Compile-time data,
// usable from any thread. The codes, their messages and what each means are those of
// vemo/vemo_detail.h, the same texts for C hosts.

#include <vemo/DetailErrorType.h>
#include <vemo/vemo_detail.h>

namespace vemo::PresentationDetail {

inline constexpr DetailErrorType kNoWindow{VEMO_DETAIL_NO_WINDOW, VEMO_DETAIL_NO_WINDOW_MESSAGE};
inline constexpr DetailErrorType kNoMainLoop{VEMO_DETAIL_NO_MAIN_LOOP, VEMO_DETAIL_NO_MAIN_LOOP_MESSAGE};
inline constexpr DetailErrorType kScreenNotPresented{VEMO_DETAIL_SCREEN_NOT_PRESENTED,
                                                     VEMO_DETAIL_SCREEN_NOT_PRESENTED_MESSAGE};

// The GTK presentation's (vemo/VemoGtk.h).
inline constexpr DetailErrorType kNoDisplay{VEMO_DETAIL_NO_DISPLAY, VEMO_DETAIL_NO_DISPLAY_MESSAGE};
inline constexpr DetailErrorType kOtherDisplay{VEMO_DETAIL_OTHER_DISPLAY, VEMO_DETAIL_OTHER_DISPLAY_MESSAGE};
inline constexpr DetailErrorType kWindowDestroyed{VEMO_DETAIL_WINDOW_DESTROYED, VEMO_DETAIL_WINDOW_DESTROYED_MESSAGE};
inline constexpr DetailErrorType kDisplayLost{VEMO_DETAIL_DISPLAY_LOST, VEMO_DETAIL_DISPLAY_LOST_MESSAGE};
inline constexpr DetailErrorType kLoopUnavailable{VEMO_DETAIL_LOOP_UNAVAILABLE, VEMO_DETAIL_LOOP_UNAVAILABLE_MESSAGE};

}  // namespace vemo::PresentationDetail
