#pragma once

#include <gst/gst.h>

// A sound sink's clock that stands at the start of a stream until the sink's
// sound is really being played.
//
// The sound server's client library runs its stream's time on from the
// moment the stream is started, by its own interpolation, though the output
// has not begun to take what it is sent (a sound output that starts late: a
// busy sound server, Bluetooth or HDMI). The pictures, which keep time by
// that clock, then run ahead of the sound without it; once the output begins
// the clock holds still, as clocks never go back, until the sound has caught
// up, and the picture stands still meanwhile.
//
// Until the sound has begun the clock runs no further than what the sound
// output has surely played: a sink takes data at once until it and the
// server behind it are full, however much that is, and from then on only as
// the output plays; what it hands on beyond what it had handed on when it
// first had to wait has been played. A wait is believed once data has
// waited in the sink again after it, and the sink went on no faster than
// the output plays meanwhile: a busy machine that holds the sink's thread
// back makes it wait as well while it still fills. Until then the clock
// stands at the start. So the first picture shows at once, the motion
// waits for the sound and starts with it. Once the sink's own
// clock no longer runs ahead of that, or once the sound has played a few
// seconds, the sink's clock runs as it is. So it does once the sink's clock
// has kept pace with that for a while after the output was first sure to
// play: where the output played before the sink was full, as while a busy
// machine held the sink's thread back, that sound goes uncounted and the
// pictures would run behind it, while the clock of an output that began
// late stands still for a while as the output begins.
// A stream that ends while the clock holds (a short sound, or one the
// output began late) is followed by silence until the sink's sound is
// surely being played, and the clock runs on from where the sound surely
// stands: the sink's wait for its last sample then ends after the sound,
// not before it on the sink's own clock, and the player's stop at the end
// takes none of it away. The end of such a sound comes a little late.
// Each new stream the sink gets starts so again; a stream without sound
// never reaches such a sink, and keeps its own time as before.
//
// Replaces the clock that element, a sound sink of GStreamer's audio base
// class, provides, before it is first used; elements of other kinds are left
// alone. Harmless to call again for the same sink.
void HoldClockUntilSoundPlays(GstElement* element);
