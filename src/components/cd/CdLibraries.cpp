/*
 * Loads the three CD libraries at run time and fills their function pointers by symbol name. Each
 * accessor holds its library in a function-local static: the first call loads it, even when
 * threads race for it, and later calls return the same object.
 */
#include "components/cd/CdLibraries.h"

#include <cdio/logging.h>

CdioLibrary::CdioLibrary() : Library("libcdio.so.19")
{
    Library.Resolve(GetDevices, "cdio_get_devices");
    Library.Resolve(FreeDeviceList, "cdio_free_device_list");
    Library.Resolve(Open, "cdio_open");
    Library.Resolve(Destroy, "cdio_destroy");
    Library.Resolve(FirstTrackNumber, "cdio_get_first_track_num");
    Library.Resolve(TrackCount, "cdio_get_num_tracks");
    Library.Resolve(TrackFormat, "cdio_get_track_format");
    Library.Resolve(TrackStart, "cdio_get_track_lsn");
    Library.Resolve(TrackLast, "cdio_get_track_last_lsn");
    Library.Resolve(ReadAudioSectors, "cdio_read_audio_sectors");
    // The library reports a missing disc or a bad image on stderr as well;
    // the program says it in its own message.
    decltype(&cdio_log_set_handler) setLogHandler = nullptr;
    // The pointer is needed just this once, so it stays local, and it is tested before use because
    // it starts out null.
    Library.Resolve(setLogHandler, "cdio_log_set_handler");
    if (setLogHandler)
        setLogHandler([](cdio_log_level_t, const char*) {});
}

const CdioLibrary& Cdio()
{
    static const CdioLibrary library;
    return library;
}

CddaLibrary::CddaLibrary() : Library("libcdio_cdda.so.2")
{
    Library.Resolve(Identify, "cdio_cddap_identify_cdio");
    Library.Resolve(Open, "cdio_cddap_open");
    // This variant leaves the CdIo_t open. CdDiscHandle owns that and destroys it, so the plain
    // close would free it twice.
    Library.Resolve(CloseKeepingDisc, "cdio_cddap_close_no_free_cdio");
}

const CddaLibrary& Cdda()
{
    static const CddaLibrary library;
    return library;
}

ParanoiaLibrary::ParanoiaLibrary() : Library("libcdio_paranoia.so.2")
{
    Library.Resolve(Init, "cdio_paranoia_init");
    Library.Resolve(SetMode, "cdio_paranoia_modeset");
    Library.Resolve(Seek, "cdio_paranoia_seek");
    Library.Resolve(ReadLimited, "cdio_paranoia_read_limited");
    Library.Resolve(Free, "cdio_paranoia_free");
}

const ParanoiaLibrary& Paranoia()
{
    static const ParanoiaLibrary library;
    return library;
}
