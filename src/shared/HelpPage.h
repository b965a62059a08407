#pragma once

// The help context numbers the windows and controls carry; each names one
// page of the Help folder (frame/HelpContexts.cpp holds the pages).
enum HelpPage {
    HelpMainWindow = 0, // no context of its own: the contents page
    HelpPictureAddresses = 4,
    HelpChooseFavorites = 8,
    HelpHistory = 9,
    HelpRename = 14,
    HelpProperties = 17,
    HelpPrint = 18,
    HelpVideos = 19,
    HelpMusic = 20,
    HelpPictures = 21,
    HelpImageEditor = 22,
    HelpColorEditor = 23,
    HelpDocuments = 24,
    HelpSlideShow = 26,
    HelpNewSize = 27,
    HelpFavoriteLists = 28,
    HelpTools = 29,
    HelpAbout = 30
};
