-- Block entries keep the cheque holder typed with them, and an entry typed in error is
-- cancelled the way an expense is: marked with the day and the user, never deleted.
ALTER TABLE `contasreceber`
    ADD COLUMN IF NOT EXISTS `titular` varchar(50),
    ADD COLUMN IF NOT EXISTS `ativo` varchar(1) DEFAULT 'S',
    ADD COLUMN IF NOT EXISTS `dtcancelamento` date,
    ADD COLUMN IF NOT EXISTS `codusurcancelamento` int;
