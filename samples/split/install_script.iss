[Setup]
AppName=Tavrix Split Sample
AppVerName=Tavrix Split Sample 3.1
DefaultDirName={pf}\Tavrix Split
DiskSpanning=yes
DiskSliceSize=1000

[Files]
Source: "{app}\bin\app.exe"; DestDir: "{app}\bin"
Source: "{app}\bin\engine.dll"; DestDir: "{app}\bin"
Source: "{app}\media\intro.txt"; DestDir: "{app}\media"
Source: "{app}\media\music.txt"; DestDir: "{app}\media"
Source: "{app}\media\video.txt"; DestDir: "{app}\media"
Source: "{app}\readme.txt"; DestDir: "{app}"
