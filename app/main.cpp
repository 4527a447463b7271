// The downloader's executable: everything lives in the application object.
#include "app/Ctavek_BTDownloadApp.h"

int main(int argc, char** argv) { return theApp.Run(argc, argv); }
