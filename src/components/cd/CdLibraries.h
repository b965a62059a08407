#pragma once

#include "shared/CLibrary.h"

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

// The functions of the CD libraries the CD layer calls, each library opened
// by its first call from any thread and never linked, so that the program
// maps none of them until a CD is used. Where one cannot be opened, its
// Library says so and its pointers may be null: check Usable first.

struct CdioLibrary
{
    CdioLibrary();
    CLibrary Library;
    decltype(&cdio_get_devices) GetDevices = nullptr;
    decltype(&cdio_free_device_list) FreeDeviceList = nullptr;
    decltype(&cdio_open) Open = nullptr;
    decltype(&cdio_destroy) Destroy = nullptr;
    decltype(&cdio_get_first_track_num) FirstTrackNumber = nullptr;
    decltype(&cdio_get_num_tracks) TrackCount = nullptr;
    decltype(&cdio_get_track_format) TrackFormat = nullptr;
    decltype(&cdio_get_track_lsn) TrackStart = nullptr;
    decltype(&cdio_get_track_last_lsn) TrackLast = nullptr;
    decltype(&cdio_read_audio_sectors) ReadAudioSectors = nullptr;
};
const CdioLibrary& Cdio();

struct CddaLibrary
{
    CddaLibrary();
    CLibrary Library;
    decltype(&cdio_cddap_identify_cdio) Identify = nullptr;
    decltype(&cdio_cddap_open) Open = nullptr;
    decltype(&cdio_cddap_close_no_free_cdio) CloseKeepingDisc = nullptr;
};
const CddaLibrary& Cdda();

struct ParanoiaLibrary
{
    ParanoiaLibrary();
    CLibrary Library;
    decltype(&cdio_paranoia_init) Init = nullptr;
    decltype(&cdio_paranoia_modeset) SetMode = nullptr;
    decltype(&cdio_paranoia_seek) Seek = nullptr;
    decltype(&cdio_paranoia_read_limited) ReadLimited = nullptr;
    decltype(&cdio_paranoia_free) Free = nullptr;
};
const ParanoiaLibrary& Paranoia();
