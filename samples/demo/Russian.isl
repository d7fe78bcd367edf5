; Сообщения русского языка, как они хранятся внутри демонстрационного установщика.

[LangOptions]
LanguageName=<0420><0443><0441><0441><043A><0438><0439>
LanguageID=$0419
LanguageCodePage=1251

[Messages]
SetupAppTitle=Установка
SetupWindowTitle=Установка — %1
ButtonNext=&Далее >
ButtonCancel=Отмена
ButtonFinish=&Завершить
WelcomeLabel1=Вас приветствует Мастер установки [name]
