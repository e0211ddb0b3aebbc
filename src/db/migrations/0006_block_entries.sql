-- Block entries keep the cheque holder typed with them, and an entry typed in error is
-- cancelled the way an expense is: marked with the day and the user, never deleted.
ALTER TABLE `contasreceber`
    ADD COLUMN `titular` varchar(50),
    ADD COLUMN `ativo` varchar(1) DEFAULT 'S',
    ADD COLUMN `dtcancelamento` date,
    ADD COLUMN `codusurcancelamento` int;
